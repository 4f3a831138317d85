#pragma once
// Runs the real application object offscreen with a recording desktop.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "app/CMainWnd.h"
#include "app/CSfpApp.h"

// A machine with no VISA library and no driver: the non-live panel.
class NoLibraries final : public fw::LibraryLoader {
public:
    std::unique_ptr<fw::DynamicLibrary> Load(const std::string&) override { return nullptr; }
};

// The recording desktop, noting how deep the wait cursor is at each box.
class AppUserInterface final : public FakeUserInterface {
public:
    void MessageBox(const std::string& text) override
    {
        waitDepthAtMessage.push_back(waitDepth);
        FakeUserInterface::MessageBox(text);
    }
    std::vector<int> waitDepthAtMessage;
};

class AppFixture : public ::testing::Test {
protected:
    // Starts with the real loader, on the simulated bench.
    void StartLive(std::vector<std::string> args = {})
    {
        m_loader = std::make_unique<fw::SystemLibraryLoader>();
        Start(std::move(args), nullptr, m_loader.get());
    }

    // Starts the program with these arguments (after the program name).
    void Start(std::vector<std::string> args = {}, std::unique_ptr<CInstr> module = nullptr,
               fw::LibraryLoader* loader = nullptr)
    {
        m_args = {"cvs7316"};
        for (auto& a : args)
            m_args.push_back(a);
        m_argv.clear();
        for (auto& a : m_args)
            m_argv.push_back(a.data());
        m_argc = int(m_argv.size());
        if (!loader)
            loader = &m_noLibraries;
        app = std::make_unique<CSfpApp>(m_argc, m_argv.data(), SfpServices{&ui, loader, &diagnostics});
        app->m_pInstr = std::move(module);  // a module set before start-up is kept
        ui.onDestroyMainWindow = [this] {
            if (CMainWnd* w = app->MainWnd())
                w->DestroyWindow();
        };
        ASSERT_TRUE(app->InitInstance());
    }

    void TearDown() override { app.reset(); }

    CMainWnd& Main() { return *app->MainWnd(); }

    // What the program wrote for standard error, one entry a line.
    std::vector<std::string> DiagnosticLines() const
    {
        std::istringstream in(diagnostics.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    AppUserInterface ui;
    std::ostringstream diagnostics;
    std::unique_ptr<CSfpApp> app;

private:
    NoLibraries m_noLibraries;
    std::unique_ptr<fw::LibraryLoader> m_loader;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

// The real program opened straight on one resource (/a) with the real
// loader, for a child process that works it and then exits.
class DirectApp {
public:
    explicit DirectApp(const std::string& resource) : m_args{"cvs7316", "/a", resource}
    {
        for (auto& a : m_args)
            m_argv.push_back(a.data());
        m_argc = int(m_argv.size());
        app = std::make_unique<CSfpApp>(m_argc, m_argv.data(), SfpServices{&ui, &m_loader});
        ui.onDestroyMainWindow = [this] {
            if (CMainWnd* w = app->MainWnd())
                w->DestroyWindow();
        };
    }
    // Start-up; false when the program did not come up live.
    bool Start() { return app->InitInstance() && app->m_pInstr->IsAttached(); }

    AppUserInterface ui;
    std::unique_ptr<CSfpApp> app;

private:
    fw::SystemLibraryLoader m_loader;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
