// The nearest distance around a pixel: its own, or the smallest of four
// texels two pixels away diagonally when that is nearer, so that edges of
// near surfaces reproject with the near surface. offset gets the chosen
// texel's offset in texture coordinates (0 when the pixel's own distance
// stays). The distance is the alpha channel.
//
// The texels are fetched by their integer positions. A gather at a
// pixel centre would pick them through a bilinear footprint whose corner
// lies exactly on a texel boundary there, so rounding in the interpolated
// coordinate moved some pixels' taps a whole texel over, so the near
// surface's edge grew by one pixel more or less from pixel to pixel.
const ivec2 taaDepthSampleOffsets[4] = ivec2[4](ivec2(-2, -2), ivec2(2, -2), ivec2(-2, 2), ivec2(2, 2));

// A texel position folded back onto the texture as the targets' mirrored
// repeat wraps it, so pixels at the border see what a gather saw.
int mirrorTexel(int p, int size) {
    if (p < 0) p = -p - 1;
    return p >= size ? 2 * size - p - 1 : p;
}

float nearestDistance(sampler2D colorDepth, vec2 tc, vec2 texelSize, out vec2 offset) {
    ivec2 pixel = ivec2(tc / texelSize);
    float depth = texelFetch(colorDepth, pixel, 0).a;
    ivec2 size = textureSize(colorDepth, 0);
    vec4 d;
    for (int k = 0; k < 4; ++k) {
        ivec2 p = pixel + taaDepthSampleOffsets[k];
        d[k] = texelFetch(colorDepth, ivec2(mirrorTexel(p.x, size.x), mirrorTexel(p.y, size.y)), 0).a;
    }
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
