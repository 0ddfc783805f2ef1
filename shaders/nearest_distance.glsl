// The nearest distance around a pixel: its own, or the smallest of four
// texels two pixels away diagonally when that is nearer, so that edges of
// near surfaces reproject with the near surface. offset gets the chosen
// texel's offset in texture coordinates (0 when the pixel's own distance
// stays). The distance is the alpha channel.
const ivec2 taaDepthSampleOffsets[4] = ivec2[4](ivec2(-2, -2), ivec2(2, -2), ivec2(-2, 2), ivec2(2, 2));

float nearestDistance(sampler2D colorDepth, vec2 tc, vec2 texelSize, out vec2 offset) {
    float depth = texture(colorDepth, tc).a;
    vec4 d = textureGatherOffsets(colorDepth, tc, taaDepthSampleOffsets, 3);
    float m01 = min(d.x, d.y);
    int o01 = m01 == d.x ? 0 : 1;
    float m23 = min(d.z, d.w);
    int o23 = m23 == d.z ? 2 : 3;
    float m = min(m01, m23);
    int o = m == m01 ? o01 : o23;
    offset = vec2(0.0);
    if (m < depth) {
        depth = m;
        offset = vec2(taaDepthSampleOffsets[o]) * texelSize;
    }
    return depth;
}
