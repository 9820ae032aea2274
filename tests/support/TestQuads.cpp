/*
 * Turns a rectangle's edges into four corner vertices sharing one colour.
 */
#include "support/TestQuads.h"

namespace eng::test {

Quad solidQuad(const Rect& r, const Color4B& color) {
    Quad quad;
    quad.bl.x = quad.tl.x = r.minX();
    quad.br.x = quad.tr.x = r.maxX();
    quad.bl.y = quad.br.y = r.minY();
    quad.tl.y = quad.tr.y = r.maxY();
    quad.br.u = quad.tr.u = 1.f;
    // The bottom corners get v = 1, so v grows downwards while y grows upwards.
    quad.bl.v = quad.br.v = 1.f;
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        v->r = color.r, v->g = color.g, v->b = color.b, v->a = color.a;
    }
    return quad;
}

}  // namespace eng::test
