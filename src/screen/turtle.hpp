// The turtle's steps: the move of one length in one of the 360 whole-degree
// directions, in whole pixels, as Surface::turtle_draw makes it.
//
// Contract: step(angle, length) depends on its arguments only; a TurtleSteps
// is a cache of the steps of the last length asked for, worked out the first
// time each direction is needed. It belongs to whoever draws many turtle
// strings of one length (the lesson keeps one for the rays of its fans), not
// to the surface: the pixels drawn are the same with a fresh one or a
// long-kept one.
#pragma once

#include <array>
#include <bitset>

#include "screen/geometry.hpp"

namespace pelixar {

inline constexpr int turtle_directions = 360;

class TurtleSteps {
public:
    // The move of `length` in direction `angle` (0..359), in whole pixels.
    Point step(int angle, long length);

private:
    long length_ = -1;
    std::bitset<turtle_directions> known_;
    std::array<Point, turtle_directions> steps_{};
};

}  // namespace pelixar
