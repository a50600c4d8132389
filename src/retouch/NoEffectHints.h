#pragma once

#include <cstdint>
#include <string_view>

struct EditorState;

// Whether any part of the car body is selected: lacquer, stickers and texts show only there.
bool HasBodySelection(const EditorState& s);

// Why a press on the panel at the zoomed-photo point (ax, ay) will leave the picture as it
// looks, as the lang.ini key of a short hint; empty when the press will show.
std::string_view NoEffectHint(const EditorState& s, int32_t ax, int32_t ay);

// Whether the spray at (ax, ay) would lay a colour the eye can hardly tell from the photo
// under the brush, counting only pixels where lacquer can show.
bool SprayBarelyShows(const EditorState& s, int32_t ax, int32_t ay);
