#pragma once
// The test desktop with one ordered log of what the user saw and heard, so
// a test can check beeps and boxes in sequence with the card calls.
#include <string>
#include <vector>

#include "FakeUserInterface.h"

class RecordingUi : public FakeUserInterface {
public:
    void MessageBox(const std::string& text) override
    {
        FakeUserInterface::MessageBox(text);
        log.push_back("box " + text);
    }
    void Beep() override
    {
        FakeUserInterface::Beep();
        log.push_back("beep");
    }

    std::vector<std::string> log;
};
