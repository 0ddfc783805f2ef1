/*
 * Encodes interleaved float samples into a single Ogg Vorbis stream held in memory. A VBR encoder
 * is set up from the channel count, rate and quality, and an empty vector is returned if it
 * refuses them. The three header packets are flushed onto their own pages first. The audio is then
 * fed in chunks of up to 1024 frames, split into one buffer per channel, and every finished block
 * is turned into packets and the packets into pages. A zero-length write ends the stream, a final
 * flush emits the last partial page, and the encoder state is cleared before the bytes are
 * returned.
 */
#include "tools/music/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(const std::vector<float>& interleaved, int channels, int framesPerSecond,
                                  float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, framesPerSecond, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

    // Integer division drops any trailing samples that do not fill a whole frame.
    const int64_t frames = static_cast<int64_t>(interleaved.size()) / channels;
    int64_t written = 0;
    for (;;) {
        // Once every frame has been written, this is 0. That sends one last pass through the loop
        // to signal the end, so even empty input yields a stream with headers only.
        int chunk = static_cast<int>(std::min<int64_t>(1024, frames - written));
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[static_cast<size_t>((written + i) * channels + c)];
            written += chunk;
        }
        vorbis_analysis_wrote(&dsp, chunk);  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page, out);
            }
        }
        if (chunk == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
