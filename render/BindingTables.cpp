#include "render/BindingTables.h"

// Each program's pairs in the order its node supplies the float inputs; the
// names are the uniforms the shader texts declare at those locations.
const ParamPair ParamTable[ParamTableSize] = {
    // Program 0: mesh into the G-buffer.
    {1, 3}, {2, 3}, {3, 3}, {10, 1},  // cam_pos, cam_dir, cam_up, cam_fov
    {666, 3}, {667, 1}, {20, 1},      // mesh_pos, mesh_scale, main_debug_mode
    {101, 3}, {106, 1}, {107, 1},     // mesh_albedoColor, mesh_metallic, mesh_roughness
    {112, 3},                         // mesh_emissiveColor
    // Program 1: layer sum.
    {101, 1},  // numInputs
    // Program 2: bokeh.
    {9, 1}, {10, 1}, {11, 1}, {12, 1},  // bokeh_aperture, _focus, _maxSize, _fudgefactor
    // Program 3: bokeh composite.
    {9, 1}, {10, 1}, {11, 1}, {12, 1},  // bokeh_aperture, _focus, _maxSize, _fudgefactor
    // Program 4: lens dirt and bloom mix.
    {1, 3}, {2, 3}, {3, 3}, {4, 1},  // cam_pos, cam_dir, cam_up, cam_fov
    {820, 1},                        // post_effects_vignette_naturalV
    {816, 1}, {814, 1}, {811, 1},    // post_mixer_dirt, _sunFlare, _bloom
    {819, 1}, {821, 1},              // post_mixer_sunAnalyticBloom, _sunOffscreenBrightness
    {660, 1}, {661, 1}, {662, 1},    // sun_south, sun_tilt, sun_period
    {663, 3}, {664, 1}, {667, 1},    // sun_color, sun_strength, sun_sizeDegrees
    // Program 5: mip-chain filter, no pairs.
    // Program 6: bloom composite.
    {202, 1}, {204, 1}, {205, 1},  // bloom_amount, bloom_shape, bloom_color
    // Program 7: camera motion blur.
    {1, 3}, {2, 3}, {3, 3}, {4, 1},  // cam_pos, cam_dir, cam_up, cam_fov
    {991, 1}, {20, 1},               // debugMode, motionBlurShutter
    {11, 3}, {12, 3}, {13, 3},       // prevCam_pos, prevCam_dir, prevCam_up
    // Program 8: temporal anti-aliasing.
    {1, 3}, {2, 3}, {3, 3}, {10, 1},  // cam_pos, cam_dir, cam_up, cam_fov
    {11, 3}, {12, 3}, {13, 3},        // prevCam_pos, prevCam_dir, prevCam_up
    {15, 1},                          // strengthTemporalAA
    // Program 9: final grade.
    {900, 3}, {901, 3}, {902, 3},  // cg_global_lift, _gamma, _gain
    {903, 1}, {904, 1}, {905, 1},  // cg_global_saturation, _vibrance, _exposure
    {992, 1}, {993, 1}, {994, 1},  // cg_global_liftSaturation, _gammaSaturation, _gainSaturation
    {929, 3}, {930, 3},            // cg_overlay_A, cg_overlay_B
    {931, 1}, {932, 1},            // cg_overlay_angle, cg_overlay_strength
    {935, 1}, {936, 3},            // filmdirt_strength, filmdirt_scale
    {933, 1}, {934, 1},            // filmflicker_speed, filmflicker_strength
    {809, 1}, {807, 1}, {808, 1},  // noiseAmount, vignette_offset, vignette_exponent
    // Program 10: distance-field scene.
    {1, 3}, {2, 3}, {3, 3}, {4, 1},       // cam_pos, cam_dir, cam_up, cam_fov
    {777, 2}, {778, 2},                   // clipwindow_corner1, clipwindow_corner2
    {1023, 1},                            // deferredPassIndexFloat
    {892, 3}, {893, 1}, {894, 1},         // fontplane_pos, _rot, _scale
    {896, 3}, {897, 1},                   // fontplane_color, fontplane_enabled
    {24, 1}, {32, 1},                     // main_debug_mode, main_debug_syncOverlay
    {19, 1}, {27, 3}, {29, 1},            // main_env_airClarity, _fogColor, _cubemapRoughness
    {30, 3}, {34, 1},                     // main_env_cubemapMultiplier, main_env_useSkydome
    {53, 1}, {10, 1}, {11, 1},            // main_marcher_groundplane, _numSteps, _drawDistance
    {12, 1}, {13, 1}, {14, 1},            // main_marcher_nearSphere, _stepsizeFactor, _SORomega
    {15, 1}, {42, 1}, {43, 1},            // main_marcher_errorSmoothingIterations, _groundplaneOnly, _boostSteps
    {44, 1}, {45, 1},                     // main_marcher_orthoPerspective, _orthoFovDistance
    {50, 3}, {51, 1}, {18, 1},            // main_shading_IBLmultiplier, _lightprobeRadius, _edgeRoughnessFake
    {38, 1}, {39, 1}, {40, 1},            // main_shading_useSurfaceNormals, _doTemporalAA, _strengthTemporalAA
    {35, 1}, {1010, 1}, {1011, 1},        // main_shading_decreaseGrazingRoughness, _ssao_Falloff, _ssao_Strength
    {570, 1}, {571, 1}, {572, 1},         // nebula_enable, _randseed, _frequency
    {573, 1}, {574, 3}, {575, 3},         // nebula_colorSpread, _ColorA, _ColorB
    {576, 3},                             // nebula_ColorC
    {650, 3}, {651, 3}, {652, 3},         // skymodel_A, _B, _C
    {653, 3}, {654, 3}, {655, 3},         // skymodel_D, _E, _F
    {656, 3}, {657, 3}, {658, 3},         // skymodel_G, _H, _I
    {659, 3}, {665, 1},                   // skymodel_multiplier, skymodel_cloudStrength
    {660, 1}, {661, 1}, {662, 1},         // sun_south, sun_tilt, sun_period
    {663, 3}, {664, 1}, {667, 1},         // sun_color, sun_strength, sun_sizeDegrees
    {200, 1}, {201, 3}, {202, 3},         // test_roughness, test_colorA, test_LightColor
    {203, 1}, {204, 4}, {205, 3},         // test_LightRainbow, test_params, test_floorColor
    {206, 1}, {207, 1}, {208, 1},         // test_floorMetallic, test_floorRoughness, test_floorBump
    {209, 1}, {210, 1},                   // test_tubeLength, test_tubeRadius
};

const int32_t ParamTableStart[ProgramCount] = {0, 11, 12, 16, 20, 36, 36, 39, 48, 56, 76};
const int32_t ParamTableCount[ProgramCount] = {11, 1, 4, 4, 16, 0, 3, 9, 8, 20, 74};

// Texture units of each program's resource inputs, in input order.
const int32_t UnitTable[UnitTableSize] = {
    0, 1, 2, 3,     // program 1: in0 .. in3
    0,              // program 2: pass0_input
    0, 1, 2,        // program 3: input0, input1, particles
    1,              // program 4: bloom
    0,              // program 5: inColor
    0, 1,           // program 6: in_raw, in_glow
    0,              // program 7: inColorDepth
    0, 1,           // program 8: inColorDepth, inHistory
    0,              // program 9: in0
    0, 1, 2, 3, 4,  // program 10: Font, gbuffer_colorDepth, gbuffer_normalMetallic,
                    // gbuffer_emissiveRoughness, inClearcoatnormalClearcoat
};

const int32_t UnitTableStart[ProgramCount] = {0, 0, 4, 5, 8, 9, 10, 12, 13, 15, 16};
const int32_t UnitTableCount[ProgramCount] = {0, 4, 1, 3, 1, 1, 2, 1, 2, 1, 5};
