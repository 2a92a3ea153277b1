#pragma once

// Contents of the demo folder's game files that are not pictures of a ball.

#include <string>
#include <string_view>

#include "layout.h"

namespace kestrova::demo {

/// A small model file that says what it is: its kind, then `owner` (an ID, or the ball pack),
/// then bytes that differ for every kind and owner.
std::string ModelFile(PerIdFile kind, std::string_view owner);

/// The archive tool's script that takes the four per-ID files of `id` into the game archive.
std::string ScriptFor(BallId id);

/// The game's own texture file of `id`: an FSH archive holding a plain ball of that ID.
std::string GameTextureFor(int id);

/// The template archive "velmora.fsh": a default ball texture "0000" and a shading map "shad".
std::string TemplateArchiveFile();

}  // namespace kestrova::demo
