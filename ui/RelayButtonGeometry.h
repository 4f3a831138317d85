#pragma once
// Where a relay button draws its contacts, arm and labels: pure functions
// of the client size, the label extents and the relay state.
#include <array>

#include "framework/Rect.h"

struct RelayLabelExtents {
    fw::Size com;  // (0, 0) for an empty label
    fw::Size nc;
    fw::Size no;
    friend bool operator==(const RelayLabelExtents&, const RelayLabelExtents&) = default;
};

struct RelayButtonGeometry {
    double r = 0;     // contact radius
    double g = 0;     // vertical gap
    double m = 0;     // side margin
    double yMid = 0;  // top of the common contact
    double xCom = 0;  // left of the common contact
    double xR = 0;    // left of both right contacts
    int xRi = 0;
    double yNc = 0;
    double yNo = 0;
    fw::Rect rcCom, rcNc, rcNo;
    fw::Point comLabel, ncLabel, noLabel;  // top-left corners of the label texts
    fw::Rect partialErase;                 // what a release erases: arm and contacts, not frame or labels
    // The arm: common centre, corner, left edge of the connected contact.
    std::array<fw::Point, 3> arm;
    std::array<fw::Point, 3> armHighlight;  // shifted by -1
    std::array<fw::Point, 3> armShadow;     // shifted by +1
    // The arm of a relay whose state is unknown: from the common centre
    // straight towards the right contacts, ending short of them, between
    // the two; with its shifted edges.
    std::array<fw::Point, 3> looseArm;
    std::array<fw::Point, 3> looseArmHighlight;
    std::array<fw::Point, 3> looseArmShadow;
};

// relayState 0 puts the arm on NC, anything else on NO.
RelayButtonGeometry ComputeRelayGeometry(int width, int height, const RelayLabelExtents& labels, int relayState);
