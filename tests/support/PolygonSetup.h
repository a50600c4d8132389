#pragma once

#include "state/PolygonState.h"

#include <initializer_list>

// A polygon under way with `placed` corners and the vertex that follows the pointer at
// `moving`, set through the polygon's own steps: no edge reaches the work mask.
inline void SetUpPolygon(PolygonState& p, std::initializer_list<TPolyPoint> placed,
                         TPolyPoint moving) {
    p.Reset();
    p.Begin(p.Subtract());
    for (const TPolyPoint& v : placed) {
        p.SetMoving(v);
        p.Place();
    }
    p.SetMoving(moving);
}
