#pragma once
// One H.264 video written by an ffmpeg child process that reads raw RGB frames
// on its standard input and muxes the music in.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/FileReplacement.h"

// The full path of a program found on PATH, empty when there is none.
std::string FindProgram(const std::string& name);

struct VideoSettings {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    double fps = 60.0;
    // Empty: no sound track.
    std::string musicPath;
    // Where in the music the first frame falls.
    double musicStartSeconds = 0.0;
};

class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool Open(const std::string& ffmpeg, const VideoSettings& settings, std::string& error);
    bool WriteFrame(const std::vector<uint8_t>& rgb, std::string& error);
    // Ends the stream and waits for the encoder; when it finished cleanly the
    // video takes its name, else false and nothing of it is left.
    bool Close(std::string& error);
    // Ends the stream and keeps nothing of it.
    void Abandon();

private:
    std::string Failure(const std::string& what);
    // The unfinished video and the log; after a rename only the log is left.
    void RemoveOwnFiles();
    // Empty when ffprobe reads the unfinished video with every frame written,
    // else what it read.
    std::string ReadBack();

    VideoSettings settings_;
    FileReplacement replacement_;
    std::string ffprobe_;
    int64_t frames_ = 0;
    int input_ = -1;
    int pid_ = -1;
    std::string logPath_;
    bool takingFrames_ = true;
};
