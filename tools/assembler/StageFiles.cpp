/*
 * Lists the shader folder's file for each of the 23 stage-table entries, in table order. The
 * assembler walks this array and assembles every entry separately, so a file named several times
 * is assembled once for each naming.
 */
#include "tools/assembler/StageFiles.h"

// StageFileCount sets the array's size, so a list with more names than that fails to compile.
// Program 0 takes three entries and programs 1 to 10 take two each: 3 + 10 × 2 = 23.
const std::array<std::string_view, StageFileCount> StageFiles = {
    "mesh_gbuffer.vert", "mesh_gbuffer.geom", "mesh_gbuffer.frag",  // program 0
    "fullscreen.vert",   "layer_sum.frag",                          // 1
    "fullscreen.vert",   "bokeh_gather.frag",                       // 2
    "fullscreen.vert",   "bokeh_composite.frag",                    // 3
    "fullscreen.vert",   "lens_dirt.frag",                          // 4
    "fullscreen.vert",   "bloom_pyramid.frag",                      // 5
    "fullscreen.vert",   "bloom_composite.frag",                    // 6
    "fullscreen.vert",   "motion_blur.frag",                        // 7
    "fullscreen.vert",   "temporal_aa.frag",                        // 8
    "fullscreen.vert",   "grade.frag",                              // 9
    "fullscreen.vert",   "scene.frag",                              // 10
};
