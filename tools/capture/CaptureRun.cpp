#include "tools/capture/CaptureRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "audio/MusicBuffer.h"
#include "graph/Evaluator.h"
#include "platform/Platform.h"
#include "platform/Terminal.h"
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
    return options.startSamples + static_cast<double>(options.firstFrame) * SampleRate / options.fps;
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

    bool Open(int64_t count, std::string& error) {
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
            settings.musicStartSeconds = FirstFrameSamples(options_) / SampleRate;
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
            return video_->Open(ffmpeg, settings, error);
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

    bool Write(int64_t index, const std::vector<uint8_t>& rgb, std::string& error) {
        PixelRect picture = PictureRect(options_);
        if (video_) return video_->WriteFrame(rgb, error);
        std::string path = options_.mode == CaptureMode::Range
                               ? (fs::path(options_.out) / NumberedName(first_ + index, count_)).string()
                               : options_.out;
        return WritePngFile(path, picture.width, picture.height, rgb, error);
    }

    bool Close(std::string& error) { return video_ ? video_->Close(error) : true; }

    // After a stop signal: finishes what holds frames, removes a video that
    // holds none, and says which.
    void Stop(int64_t written) {
        std::string signal = StopSignalName();
        std::string stopped = "stopped by " + signal + " after " + std::to_string(written) + " of " +
                              std::to_string(count_ - first_) + " frames: ";
        if (options_.mode == CaptureMode::Frame)
            return Note("stopped by " + signal + (written ? ": the picture is in " + options_.out : ": no picture written"));
        if (!video_) return Note(stopped + "the frames written are in " + options_.out);
        if (written == 0) {
            video_->Abandon();
            return Note(stopped + "no video written");
        }
        std::string error;
        if (!video_->Close(error)) return Note(stopped + "no video written (" + error + ")");
        Note(stopped + options_.out + " is finished and plays those frames");
    }

private:
    const CaptureOptions& options_;
    int64_t first_ = 0;
    int64_t count_ = 0;
    std::unique_ptr<VideoEncoder> video_;
};

// Outputs are named relative to where the tool was started, data/ relative to
// the root, which the run then works in.
bool EnterRoot(CaptureOptions& options, std::string& error) {
    if (!options.out.empty()) options.out = fs::absolute(options.out).string();
    if (!options.project.empty()) options.project = fs::absolute(options.project).string();
    if (!options.shaders.empty()) options.shaders = fs::absolute(options.shaders).string();
    std::error_code failure;
    if (!fs::is_directory(fs::path(options.root) / "data", failure)) {
        error = "no data directory at " + (fs::path(options.root) / "data").string() +
                " (run where data/ is, or give --root)";
        return false;
    }
    fs::current_path(options.root, failure);
    if (failure) {
        error = "cannot enter " + options.root;
        return false;
    }
    return true;
}

// The show the run renders: the built-in one or the compiled working copy
// held in `show`, which must outlive the run, with the working copy of the
// shaders when one is given.
bool StartShow(const CaptureOptions& options, std::unique_ptr<CompiledShow>& show, std::string& error) {
    SetShaderLogsEnabled(options.shaderLogs);
    if (!options.project.empty() && !(show = CompileShow(options.project, error))) return false;
    if (!StartOffscreenShow(options.width, options.height, options.scale, error,
                            show ? show->project : BuiltinProject)) {
        if (show) error = options.project + ": " + error;
        return false;
    }
    if (options.shaders.empty()) return true;
    ShowPrograms programs;
    programs.AdoptBuiltIn();
    const std::vector<std::string> faults = programs.Update(options.shaders);
    if (faults.empty()) return true;
    // Every fault is a line of its own, as a compiler gives them.
    for (size_t i = 0; i + 1 < faults.size(); ++i) Note(faults[i]);
    error = faults.back();
    return false;
}

// The frames written: one, or those of the range, which ends at the show's end
// at the latest.
bool CountFrames(const CaptureOptions& options, int64_t& count, std::string& error) {
    count = 1;
    if (options.mode != CaptureMode::Range) return true;
    double showEnd = static_cast<double>(ShowLengthBeats()) * SamplesPerBeat;
    double end = options.endSamples >= 0.0 ? options.endSamples : showEnd;
    if (options.frameCount == 0 && end > showEnd) {
        Note("--to beat " + BeatText(end) + " is past the show's end at beat " + BeatText(showEnd) +
             ": the range stops there");
        end = showEnd;
    }
    count = options.frameCount > 0 ? options.frameCount
                                   : FramesBetween(options.startSamples, end, options.fps) - options.firstFrame;
    if (count >= 1) return true;
    if (options.firstFrame > 0)
        error = "--first-frame " + std::to_string(options.firstFrame) + " is past the range's last frame";
    else
        error = "the range holds no frame: the show ends at beat " + BeatText(showEnd);
    return false;
}

// One frame at a clock: drawn when pictures are written, else only its values
// evaluated. The first GL error of the run is reported once.
class FrameRenderer {
public:
    FrameRenderer(bool writesPictures, bool showProgress)
        : writesPictures_(writesPictures), showProgress_(showProgress) {}

    void Render(uint32_t samples) {
        SetShowClock(samples);
        if (!writesPictures_) {
            EvaluateShowValues();
            return;
        }
        uint32_t glError = RenderShowFrame();
        if (glError != 0 && !glErrorReported_) {
            std::fprintf(stderr, "%sGL error 0x%x in the frame at beat %.4f\n", showProgress_ ? "\n" : "", glError,
                         static_cast<double>(samples) / SamplesPerBeat);
            glErrorReported_ = true;
        }
    }

private:
    bool writesPictures_;
    bool showProgress_;
    bool glErrorReported_ = false;
};

// The frames rendered and written, and the time spent on each half.
struct FrameTally {
    int64_t done = 0;  // every rendered frame, warm-up ones included
    int64_t written = 0;
    double renderSeconds = 0.0;
    double encodeSeconds = 0.0;
};

void WarmUp(const FrameSchedule& schedule, int64_t firstFrame, FrameRenderer& renderer, ProgressBar& progress,
            FrameTally& tally) {
    for (uint32_t samples : schedule.warmup) {
        if (StopSignal()) break;
        progress.Update(tally.done);
        renderer.Render(samples);
        // The film grain follows the frame number: a piece of a range numbers
        // its frames as the whole range does. Not before the graph's first
        // frame, which must run with every node's stamp at 0.
        if (tally.done == 0) FrameNumber += static_cast<int32_t>(firstFrame);
        ++tally.done;
    }
}

// Renders the schedule's written frames, and writes them unless `output` is
// null, until the end or a stop signal.
bool WriteFrames(const FrameSchedule& schedule, const CaptureOptions& options, FrameRenderer& renderer,
                 FrameOutput* output, ProgressBar& progress, FrameTally& tally, std::string& error) {
    PixelRect picture = PictureRect(options);
    std::vector<uint8_t> rgb;
    for (size_t index = 0; index < schedule.written.size() && !StopSignal(); ++index) {
        progress.Update(tally.done);
        double t0 = Now();
        renderer.Render(schedule.written[index]);
        if (output) ReadWindowPixels(picture.x, picture.y, picture.width, picture.height, rgb);
        double t1 = Now();
        if (output && !output->Write(static_cast<int64_t>(index), rgb, error)) {
            progress.EndLine();
            return false;
        }
        tally.renderSeconds += t1 - t0;
        tally.encodeSeconds += Now() - t1;
        ++tally.done;
        ++tally.written;
    }
    return true;
}

// After a stop signal: keeps what was written, says so, and ends the tool the
// way the signal would have.
[[noreturn]] void EndAfterStop(FrameOutput* output, int64_t written, ProgressBar& progress) {
    progress.EndLine();
    if (output)
        output->Stop(written);
    else
        Note(std::string("stopped by ") + StopSignalName() + ": nothing printed");
    EndByStopSignal();
}

// --dump: the values as the last frame left them, on standard output, with
// a range's frame count when `rangeFrames` is 0 or more.
int PrintValues(uint32_t samples, int64_t rangeFrames) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* values = open_memstream(&text, &size);
    if (!values) return Fail("cannot hold the values to print");
    PrintShowValues(values, samples, rangeFrames);
    std::fclose(values);
    const std::string printed(text, size);
    std::free(text);
    return cli::PrintResult(CaptureCommandLine, printed);
}

void PrintSummary(const CaptureOptions& options, int64_t count, double started, const FrameTally& tally) {
    double frames = static_cast<double>(count);
    std::fprintf(stderr, "wrote %lld frames to %s in %s: render %.3f s/frame, %s %.3f s/frame\n",
                 static_cast<long long>(count), options.out.c_str(), FormatDuration(Now() - started).c_str(),
                 tally.renderSeconds / frames, WritesVideo(options) ? "encode" : "PNG", tally.encodeSeconds / frames);
}

}  // namespace

int RunCapture(CaptureOptions options) {
    std::string error;
    if (!EnterRoot(options, error)) return Fail(error);
    CatchStopSignals();
    std::unique_ptr<CompiledShow> show;
    if (!StartShow(options, show, error)) return Fail(error);
    int64_t count = 0;
    if (!CountFrames(options, count, error)) return Fail(error);
    // A range's dump prints its frame count and the values at its first frame.
    const int64_t rangeFrames = options.mode == CaptureMode::Range ? count : -1;
    if (options.dump) count = 1;

    FrameSchedule schedule =
        BuildFrameSchedule(options.startSamples, count, options.fps, WarmupFrames(options), options.firstFrame);
    PlayCurvesForward(schedule.warmup.front(), SampleRate / options.fps);
    bool writesPictures = !options.out.empty();
    FrameOutput output(options);
    if (writesPictures && !output.Open(count, error)) return Fail(error);

    bool showProgress = (options.mode == CaptureMode::Range && !options.dump) || platform::StandardErrorIsTerminal();
    ProgressBar progress(static_cast<int64_t>(schedule.warmup.size()), count, showProgress);
    FrameRenderer renderer(writesPictures, showProgress);
    FrameTally tally;
    WarmUp(schedule, options.firstFrame, renderer, progress, tally);
    double started = Now();
    FrameOutput* written = writesPictures ? &output : nullptr;
    if (!WriteFrames(schedule, options, renderer, written, progress, tally, error)) return Fail(error);
    if (StopSignal()) EndAfterStop(written, tally.written, progress);
    if (writesPictures && !output.Close(error)) return Fail(error);
    progress.Finish();

    if (options.dump) {
        if (int exit = PrintValues(schedule.written.back(), rangeFrames); exit != cli::ExitSuccess) return exit;
    }
    if (options.mode == CaptureMode::Range && writesPictures) PrintSummary(options, count, started, tally);
    return 0;
}
