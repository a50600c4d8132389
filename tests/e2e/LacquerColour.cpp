// Prints the lacquer a full-coverage spray lays over one photo pixel, for the end-to-end
// scripts: lacquer_colour <paint colour as RRGGBB hex> <photo pixel as r,g,b> [body grey]
//   ->  r,g,b
// The body grey is the typical grey value of the paint target (its median); without it, the
// grey taken when there is no target.
#include "retouch/PaintDabs.h"
#include "retouch/PaintTarget.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    unsigned r = 0, g = 0, b = 0, pr = 0, pg = 0, pb = 0, body = DefaultBodyGrey;
    if ((argc != 3 && argc != 4) || std::sscanf(argv[1], "%2x%2x%2x", &r, &g, &b) != 3 ||
        std::sscanf(argv[2], "%u,%u,%u", &pr, &pg, &pb) != 3 || pr > 255 || pg > 255 || pb > 255 ||
        (argc == 4 && (std::sscanf(argv[3], "%u", &body) != 1 || body > 255))) {
        std::fprintf(stderr, "usage: lacquer_colour RRGGBB r,g,b [body grey]\n");
        return 2;
    }
    const uint32_t word = LacquerTargets(r | g << 8 | b << 16, int32_t(body))[(pr + pg + pb) / 3];
    std::printf("%u,%u,%u\n", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
}
