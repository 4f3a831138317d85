/*
 * Works out the drawing coordinates of a relay button from its size, label extents and state. The
 * common contact is placed from the left and the other two from the right, so wide labels push
 * them towards each other. Collisions are not checked here; DiagramIsWhole does that on the
 * result.
 */
#include "ui/RelayButtonGeometry.h"

#include <algorithm>

namespace {

int Trunc(double v)
{
    return int(v);
}

// Top of a label of height cy beside a contact whose top is y.
int LabelTop(double r, int cy, double y)
{
    return Trunc(r - (cy / 2) + y);
}

}  // namespace

RelayButtonGeometry ComputeRelayGeometry(int width, int height, const RelayLabelExtents& labels, int relayState)
{
    RelayButtonGeometry geo;
    const double W = width;
    const int h = height - 4;
    const double r = 0.15 * h;
    geo.r = r;
    // Four radii and three gaps fill h: height 64 gives h 60, r 9 and g 8, which puts NC at 10 to
    // 28, NO at 36 to 54 and the common contact midway at 23 to 41.
    geo.g = (h - 4 * r) / 3;
    geo.m = 0.025 * W;
    geo.yMid = (height / 2) - r;

    geo.comLabel = {Trunc(geo.m), LabelTop(r, labels.com.cy, geo.yMid)};
    geo.xCom = labels.com.cx > 0 ? geo.m + labels.com.cx + 2 : geo.m;
    geo.rcCom = {Trunc(geo.xCom), Trunc(geo.yMid), Trunc(geo.xCom + 2 * r), Trunc(geo.yMid + 2 * r)};

    const int wMax = std::max(labels.nc.cx, labels.no.cx);
    // Works back from the right edge, with the wider label deciding for both contacts: W 100, wMax
    // 15 and r 9 give xR 62.5, and the labels start at 82.
    geo.xR = W - geo.m - wMax - 2 * r - 2;
    geo.xRi = Trunc(geo.xR);
    geo.partialErase = {Trunc(geo.xCom - 1), 3, Trunc(geo.xRi + 2 * r + 1), height - 3};

    geo.yNc = geo.g + 2;
    geo.yNo = 2 * (r + geo.g) + 2;
    geo.rcNc = {geo.xRi, Trunc(geo.yNc), Trunc(geo.xR + 2 * r), Trunc(geo.yNc + 2 * r)};
    geo.rcNo = {geo.xRi, Trunc(geo.yNo), Trunc(geo.xR + 2 * r), Trunc(geo.yNo + 2 * r)};
    const int xLabel = Trunc(geo.xR + 2 * r + 2);
    geo.ncLabel = {xLabel, LabelTop(r, labels.nc.cy, geo.yNc)};
    geo.noLabel = {xLabel, LabelTop(r, labels.no.cy, geo.yNo)};

    const double yT = relayState == 0 ? geo.yNc : geo.yNo;
    const auto path = [&](double shift) {
        return std::array<fw::Point, 3>{{
            {Trunc(geo.xCom + r + shift), Trunc(geo.yMid + r + shift)},
            {Trunc(geo.xCom + r + shift), Trunc(yT + r + shift)},
            {geo.xRi + int(shift), Trunc(yT + r + shift)},
        }};
    };
    geo.arm = path(0);
    geo.armHighlight = path(-1);
    geo.armShadow = path(+1);

    const int xStart = Trunc(geo.xCom + r);
    // The max keeps the loose arm from running backwards when the contacts are close; it then
    // shrinks to a point.
    const int xEnd = std::max(xStart, geo.xRi - Trunc(2 * r));
    const int y = Trunc(geo.yMid + r);
    const auto loose = [&](int shift) {
        return std::array<fw::Point, 3>{{
            {xStart + shift, y + shift},
            {(xStart + xEnd) / 2 + shift, y + shift},
            {xEnd + shift, y + shift},
        }};
    };
    geo.looseArm = loose(0);
    geo.looseArmHighlight = loose(-1);
    geo.looseArmShadow = loose(+1);
    return geo;
}
