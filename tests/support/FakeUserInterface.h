/*
 * Output requests are appended to public lists or counted, while questions take their answers from
 * queues that the test fills beforehand, one entry per question from the front. An empty queue
 * means cancel, so an unscripted dialog never blocks a test. Wait-cursor calls move a depth that
 * should be back at zero once the work is done.
 */
#pragma once
// A desktop for tests: records message boxes, beeps, help requests and the
// wait-cursor nesting, answers choices from a script.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/UserInterface.h"

class FakeUserInterface : public fw::UserInterface {
public:
    struct Choice {
        int result = fw::IDCANCEL;
        int index = 0;  // entry chosen on IDOK
    };

    void MessageBox(const std::string& text) override { messages.push_back(text); }
    void MessageBoxWithDetail(const std::string& text, const std::string& detail) override
    {
        details.push_back(detail);
        // The text joins messages as well, so details can be shorter than messages and the two
        // lists do not match by index.
        MessageBox(text);
    }

    int ChooseOne(const std::vector<std::string>& entries, std::string& chosen) override
    {
        offered.push_back(entries);
        // Copied before the pop, because a reference to the front entry would dangle afterwards.
        Choice c = choices.empty() ? Choice{} : choices.front();
        if (!choices.empty())
            choices.pop_front();
        // An index outside the offered entries is answered as a cancel with an empty choice, so a
        // wrong script does not read past the list.
        if (c.result == fw::IDOK && c.index >= 0 && std::size_t(c.index) < entries.size()) {
            chosen = entries[std::size_t(c.index)];
            return fw::IDOK;
        }
        chosen.clear();
        return fw::IDCANCEL;
    }

    void BeginWaitCursor() override
    {
        ++waitDepth;
        ++waitBegins;
    }
    void EndWaitCursor() override
    {
        --waitDepth;
        // Stays set once the depth has gone below zero, even if a later begin brings it back to 0.
        if (waitDepth < 0)
            unbalanced = true;
    }
    void Beep() override { ++beeps; }
    void ShowHelpIndex(const std::string& file) override { helpFiles.push_back(file); }
    void DestroyMainWindow() override
    {
        ++destroyRequests;
        // Runs after the count is raised, so the hook already sees its own request in
        // destroyRequests.
        if (onDestroyMainWindow)
            onDestroyMainWindow();
    }

    std::vector<std::string> messages;
    std::vector<std::string> details;  // of the boxes that had one, in order
    std::vector<std::vector<std::string>> offered;
    std::deque<Choice> choices;
    std::vector<std::string> helpFiles;
    int waitDepth = 0;
    int waitBegins = 0;
    bool unbalanced = false;
    int beeps = 0;
    int destroyRequests = 0;
    std::function<void()> onDestroyMainWindow;

    // Questions asked (text and detail) and files asked for, answered from
    // scripts; an empty script answers Cancel.
    bool Confirm(const std::string& text, const std::string& detail) override
    {
        questions.push_back({text, detail});
        // The emptiness check comes first, as front() on an empty deque is undefined; no script
        // means false.
        const bool ok = !confirms.empty() && confirms.front();
        if (!confirms.empty())
            confirms.pop_front();
        return ok;
    }
    std::optional<std::string> ChooseFile(bool save, const std::string& title, const std::string& /*suggested*/,
                                          const std::string& /*filter*/) override
    {
        fileRequests.push_back((save ? "save: " : "open: ") + title);
        std::optional<std::string> file;
        if (!files.empty()) {
            file = files.front();
            files.pop_front();
        }
        return file;
    }
    struct Question {
        std::string text, detail;
    };
    std::vector<Question> questions;
    std::deque<bool> confirms;
    std::vector<std::string> fileRequests;
    // An entry without a value scripts a cancel in the middle of a sequence of requests.
    std::deque<std::optional<std::string>> files;
};
