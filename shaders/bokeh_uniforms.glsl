// Parameters shared by both bokeh passes.
layout (location=9) uniform float bokeh_aperture = 0.0;
layout (location=10) uniform float bokeh_focus = 2.0;
layout (location=11) uniform float bokeh_maxSize = 1.0;
layout (location=12) uniform float bokeh_fudgefactor = 2.0;
layout (location=1000) uniform vec2 pixelSize;

// Tap spacing in pixels.
const float bokeh_radius = 0.98;

// The texel under the point uv, truncated toward zero as texel positions are,
// and kept on the texture: a fetch outside it has no defined value.
ivec2 texelUnder(sampler2D tex, vec2 uv) {
    return clamp(ivec2(uv / pixelSize), ivec2(0), textureSize(tex, 0) - 1);
}

// A tap counts only when its circle of confusion c reaches it; written as a
// choice so that c = 0 gives 0 rather than 0 / 0.
float reach(float c, float i) { return c >= i ? 1.0 / (c * c) : 0.0; }
