#include "tools/capture/CaptureRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "audio/MusicBuffer.h"
#include "graph/Evaluator.h"
#include "platform/Platform.h"
#include "render/ShaderPrograms.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/ProgressBar.h"
#include "tools/capture/ShowValues.h"
#include "tools/capture/StopSignals.h"
#include "tools/capture/VideoEncoder.h"
#include "tools/common/ForwardCurves.h"
#include "tools/common/FrameSchedule.h"
#include "tools/common/OffscreenShow.h"
#include "tools/common/ShowBuild.h"
#include "tools/common/ShowPrograms.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) { return cli::Fail(CaptureCommandLine, message); }

void Note(const std::string& message) { cli::Note(CaptureCommandLine, message); }

std::string BeatText(double samples) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", samples / SamplesPerBeat);
    return text;
}

// True when the player's own decoder reads the music: the player plays a file
// it cannot decode silently, and the video should come out the same way
// rather than fail in the encoder.
bool MusicDecodes(const std::vector<uint8_t>& bytes) {
    MusicBuffer music;
    bool decodes = DecodeMusic(bytes.data(), bytes.size(), music) > 0;
    std::free(music.samples);
    return decodes;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double FirstFrameSamples(const CaptureOptions& options) {
    return options.startSamples + static_cast<double>(options.firstFrame) * SamplesPerSecond / options.fps;
}

std::string NumberedName(int64_t index, int64_t count) {
    int digits = 5;
    for (int64_t limit = 100000; count > limit && digits < 12; limit *= 10) ++digits;
    char name[40];
    std::snprintf(name, sizeof name, "frame_%0*lld.png", digits, static_cast<long long>(index));
    return name;
}

// Where the written frames go: one PNG file, a folder of numbered PNGs, or a video.
class FrameOutput {
public:
    explicit FrameOutput(const CaptureOptions& options) : options_(options) {}

    bool open(int64_t count, std::string& error) {
        // Pieces of one range number their files as the whole range would.
        first_ = options_.firstFrame;
        count_ = first_ + count;
        PixelRect picture = PictureRect(options_);
        if (WritesVideo(options_)) {
            std::error_code ignored;
            if (fs::is_directory(options_.out, ignored)) {
                error = options_.out + " is a folder: a video needs a file name";
                return false;
            }
            std::string ffmpeg = FindProgram("ffmpeg");
            if (ffmpeg.empty()) {
                error = "ffmpeg is not installed: install it for .mp4 output, or give a folder to --out for PNGs";
                return false;
            }
            VideoSettings settings;
            settings.path = options_.out;
            settings.width = picture.width;
            settings.height = picture.height;
            settings.fps = options_.fps;
            settings.musicStartSeconds = FirstFrameSamples(options_) / SamplesPerSecond;
            std::vector<uint8_t> music;
            std::string why;
            std::error_code absent;
            if (!fs::exists(fs::symlink_status("data/music.ogg", absent)))
                Note("no data/music.ogg, the video will be silent");
            else if (!platform::ReadWholeFile("data/music.ogg", music, &why))
                Note("data/music.ogg: " + why + ", the video will be silent");
            else if (!MusicDecodes(music))
                Note("data/music.ogg does not decode as Ogg Vorbis (the player plays silently too): the video has no sound");
            else
                settings.musicPath = "data/music.ogg";
            video_ = std::make_unique<VideoEncoder>();
            return video_->open(ffmpeg, settings, error);
        }
        if (options_.mode == CaptureMode::Range) {
            std::error_code failure;
            fs::create_directories(options_.out, failure);
            if (failure || !fs::is_directory(options_.out)) {
                error = "cannot make the folder " + options_.out + (failure ? ": " + failure.message() : "");
                return false;
            }
        }
        return true;
    }

    bool write(int64_t index, const std::vector<uint8_t>& rgb, std::string& error) {
        PixelRect picture = PictureRect(options_);
        if (video_) return video_->writeFrame(rgb, error);
        std::string path = options_.mode == CaptureMode::Range
                               ? (fs::path(options_.out) / NumberedName(first_ + index, count_)).string()
                               : options_.out;
        return WritePngFile(path, picture.width, picture.height, rgb, error);
    }

    bool close(std::string& error) { return video_ ? video_->close(error) : true; }

    // After a stop signal: finishes what holds frames, removes a video that
    // holds none, and says which.
    void stop(int64_t written) {
        std::string signal = StopSignalName();
        std::string stopped = "stopped by " + signal + " after " + std::to_string(written) + " of " +
                              std::to_string(count_ - first_) + " frames: ";
        if (options_.mode == CaptureMode::Frame)
            return Note("stopped by " + signal + (written ? ": the picture is in " + options_.out : ": no picture written"));
        if (!video_) return Note(stopped + "the frames written are in " + options_.out);
        if (written == 0) {
            video_->abandon();
            return Note(stopped + "no video written");
        }
        std::string error;
        if (!video_->close(error)) return Note(stopped + "no video written (" + error + ")");
        Note(stopped + options_.out + " is finished and plays those frames");
    }

private:
    const CaptureOptions& options_;
    int64_t first_ = 0;
    int64_t count_ = 0;
    std::unique_ptr<VideoEncoder> video_;
};

}  // namespace

int RunCapture(CaptureOptions options) {
    // Outputs are named relative to where the tool was started, data/ relative to the root.
    if (!options.out.empty()) options.out = fs::absolute(options.out).string();
    if (!options.project.empty()) options.project = fs::absolute(options.project).string();
    if (!options.shaders.empty()) options.shaders = fs::absolute(options.shaders).string();
    std::error_code failure;
    if (!fs::is_directory(fs::path(options.root) / "data", failure))
        return Fail("no data directory at " + (fs::path(options.root) / "data").string() +
                    " (run where data/ is, or give --root)");
    if (chdir(options.root.c_str()) != 0) return Fail("cannot enter " + options.root);

    std::string error;
    CatchStopSignals();
    SetShaderLogsEnabled(options.shaderLogs);
    std::unique_ptr<CompiledShow> show;
    if (!options.project.empty() && !(show = CompileShow(options.project, error))) return Fail(error);
    if (!StartOffscreenShow(options.width, options.height, options.scale, error,
                            show ? show->project : BuiltinProject))
        return Fail(show ? options.project + ": " + error : error);
    if (!options.shaders.empty()) {
        ShowPrograms programs;
        programs.AdoptBuiltIn();
        const std::vector<std::string> faults = programs.Update(options.shaders);
        // Every fault is a line of its own, as a compiler gives them.
        for (size_t i = 0; i + 1 < faults.size(); ++i) Note(faults[i]);
        if (!faults.empty()) return Fail(faults.back());
    }

    int64_t count = 1;
    if (options.mode == CaptureMode::Range) {
        double showEnd = static_cast<double>(ShowLengthBeats()) * SamplesPerBeat;
        double end = options.endSamples >= 0.0 ? options.endSamples : showEnd;
        if (options.frameCount == 0 && end > showEnd) {
            Note("--to beat " + BeatText(end) + " is past the show's end at beat " + BeatText(showEnd) +
                 ": the range stops there");
            end = showEnd;
        }
        count = options.frameCount > 0 ? options.frameCount
                                       : FramesBetween(options.startSamples, end, options.fps) - options.firstFrame;
        if (count < 1) {
            if (options.firstFrame > 0)
                return Fail("--first-frame " + std::to_string(options.firstFrame) + " is past the range's last frame");
            return Fail("the range holds no frame: the show ends at beat " + BeatText(showEnd));
        }
    }
    // A range's dump prints its frame count and the values at its first frame.
    const int64_t rangeFrames = count;
    if (options.dump) count = 1;
    FrameSchedule schedule =
        BuildFrameSchedule(options.startSamples, count, options.fps, WarmupFrames(options), options.firstFrame);
    PlayCurvesForward(schedule.warmup.front(), SamplesPerSecond / options.fps);
    bool writesPictures = !options.out.empty();
    FrameOutput output(options);
    if (writesPictures && !output.open(count, error)) return Fail(error);

    bool showProgress = (options.mode == CaptureMode::Range && !options.dump) || isatty(STDERR_FILENO) == 1;
    ProgressBar progress(static_cast<int64_t>(schedule.warmup.size()), count, showProgress);
    int64_t done = 0;
    bool glErrorReported = false;
    auto render = [&](uint32_t samples) {
        SetShowClock(samples);
        if (!writesPictures) {
            EvaluateShowValues();
            return;
        }
        uint32_t glError = RenderShowFrame();
        if (glError != 0 && !glErrorReported) {
            std::fprintf(stderr, "%sGL error 0x%x in the frame at beat %.4f\n", showProgress ? "\n" : "", glError,
                         static_cast<double>(samples) / SamplesPerBeat);
            glErrorReported = true;
        }
    };
    for (uint32_t samples : schedule.warmup) {
        if (StopSignal()) break;
        progress.update(done);
        render(samples);
        // The film grain follows the frame number: a piece of a range numbers
        // its frames as the whole range does. Not before the graph's first
        // frame, which must run with every node's stamp at 0.
        if (done == 0) FrameNumber += static_cast<int32_t>(options.firstFrame);
        ++done;
    }

    double renderSeconds = 0.0, encodeSeconds = 0.0;
    PixelRect picture = PictureRect(options);
    std::vector<uint8_t> rgb;
    double started = Now();
    int64_t written = 0;
    for (size_t index = 0; index < schedule.written.size() && !StopSignal(); ++index) {
        progress.update(done);
        double t0 = Now();
        render(schedule.written[index]);
        if (writesPictures) ReadWindowPixels(picture.x, picture.y, picture.width, picture.height, rgb);
        double t1 = Now();
        if (writesPictures && !output.write(static_cast<int64_t>(index), rgb, error)) {
            progress.endLine();
            return Fail(error);
        }
        renderSeconds += t1 - t0;
        encodeSeconds += Now() - t1;
        ++done;
        ++written;
    }
    if (StopSignal()) {
        progress.endLine();
        if (writesPictures)
            output.stop(written);
        else
            Note(std::string("stopped by ") + StopSignalName() + ": nothing printed");
        EndByStopSignal();
    }
    if (writesPictures && !output.close(error)) return Fail(error);
    progress.finish();

    if (options.dump) {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* values = open_memstream(&text, &size);
        if (!values) return Fail("cannot hold the values to print");
        PrintShowValues(values, schedule.written.back(), options.mode == CaptureMode::Range ? rangeFrames : -1);
        std::fclose(values);
        const std::string printed(text, size);
        std::free(text);
        if (int exit = cli::PrintResult(CaptureCommandLine, printed); exit != cli::ExitSuccess) return exit;
    }
    if (options.mode == CaptureMode::Range && writesPictures) {
        double frames = static_cast<double>(count);
        std::fprintf(stderr, "wrote %lld frames to %s in %s: render %.3f s/frame, %s %.3f s/frame\n",
                     static_cast<long long>(count), options.out.c_str(), FormatDuration(Now() - started).c_str(),
                     renderSeconds / frames, WritesVideo(options) ? "encode" : "PNG", encodeSeconds / frames);
    }
    return 0;
}
