/*
 * Holds the 29 balls of the pack in a constant table and hands it out as a read-only span.
 */
#include <array>

#include "demo_folder.h"

namespace kestrova::demo {

namespace {

// The order matches kPack in ball_designs.cpp: index 2 is Carbon in both. Insert or move entries
// in both tables.
constexpr std::array<Ball, 29> kBallPack = {{
    {"Aurora", "Tarnwick"},     {"Blue Comet", "Kuba"},    {"Carbon", "Tarnwick"},
    {"Copper Swirl", "Marta"},  {"Crimson Tide", "Piotr"}, {"Desert Storm", "Kuba"},
    {"Emerald", "Wojtek"},      {"Firestorm", "Tarnwick"}, {"Frost", "Marta"},
    {"Galaxy", "Bartek"},       {"Golden Boot", "Piotr"},  {"Harlequin", "Wojtek"},
    {"Ice Blade", "Kuba"},      {"Jade Dragon", "Bartek"}, {"Lightning", "Tarnwick"},
    {"Midnight", "Marta"},      {"Neon", "Wojtek"},        {"Ocean Wave", "Piotr"},
    {"Orange Burst", "Bartek"}, {"Panther", "Kuba"},       {"Phoenix", "Tarnwick"},
    {"Red Star", "Piotr"},      {"Retro 70", "Marta"},     {"Silver Arrow", "Wojtek"},
    {"Solar Flare", "Bartek"},  {"Thunder", "Kuba"},       {"Tricolore", "Piotr"},
    {"Violet Storm", "Marta"},  {"Zenit", "Wojtek"},
}};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Ball> BallPack() {
  return kBallPack;
}

}  // namespace kestrova::demo
