// What a real GPU compiler makes of the fragment stages of programs 1 to 10:
// instruction count, registers and the compiler's own estimate of cycles per
// wave, from Mesa's RADV compiling for a chosen AMD GPU without the hardware
// (its null device, selected by RADV_FORCE_FAMILY). The cost model of
// docs/performance.md uses these figures to check how many GPU instructions
// one FMA of the software renderer's work stands for.
//
// Each stage is the program's own text, turned into Vulkan SPIR-V by
// glslangValidator (its loose uniforms gathered into one uniform block, which
// leaves the arithmetic alone) and compiled by RADV into a pipeline with a
// one-triangle vertex stage. The counts are static: a loop body counts once.
//
// ZELVANE_GPU_FAMILY picks the GPU (default polaris10, the RX 480 class, a
// GTX 1060 peer; navi23 is the RX 6600 class, an RTX 3060 peer).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <vulkan/vulkan.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shaders/ShaderLibrary.h"

namespace {

// A Vulkan structure with its type set and everything else zero.
template <class T>
T Make(VkStructureType type) {
    // The value-initialisation zeroes every member, including pNext and counts, so callers only
    // set what differs from zero; Vulkan rejects a structure whose sType does not match its type.
    T value{};
    value.sType = type;
    return value;
}

// Indexed directly by the benchmark's program number, not by program minus one, so program 3 is
// labelled "bokeh combine".
const char* const kProgramNames[11] = {"mesh",        "layer sum",      "bokeh gather",  "bokeh combine",
                                       "lens dirt",   "bloom pyramid",  "bloom composite", "motion blur",
                                       "temporal AA", "grade",          "scene"};

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle whose inside covers the
// whole clip square, so no vertex buffer is needed.
const char* const kVertexText = R"(#version 450
void main() {
    vec2 corner = vec2(gl_VertexIndex == 1 ? 3.0 : -1.0, gl_VertexIndex == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The process id keeps two runs sharing a temporary directory from overwriting each other's
// sources and binaries; TMPDIR falls back to /tmp.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/zelvane_gpu_" + std::to_string(getpid()) + "_" + name;
}

// SPIR-V words of a stage, or empty when glslangValidator refused it.
std::vector<uint32_t> Spirv(const std::string& text, const char* stage, const std::string& name) {
    // The source, binary and log paths all derive from the same name, so callers must pass
    // distinct names for the vertex and fragment stage of one program, as FragmentStage does with
    // its "v" suffix.
    const std::string source = TempPath(name + "." + stage), binary = TempPath(name + ".spv");
    std::ofstream(source) << text;
    // -R relaxes the Vulkan rules so loose uniforms compile, --amb and --aml assign bindings and
    // locations automatically, and the default uniform block goes to set 0, binding 20, the
    // binding FragmentStatistics declares for it.
    const std::string command = "glslangValidator -V -R --amb --aml --set-default-uniform-block "
                                "defaultUniforms 0 20 -S " + std::string(stage) + " -o " + binary + " " +
                                source + " > " + TempPath(name + ".log") + " 2>&1";
    // Exit status of the shell running the command; any compiler output goes only to the log file.
    const int status = std::system(command.c_str());
    std::ifstream in(binary, std::ios::binary);
    // A missing binary leaves the stream failed and this vector empty, which later yields an empty
    // word list as well.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(source.c_str());
    std::remove(binary.c_str());
    // On failure the log is kept so the refusal can be read; only a successful compile removes it.
    // A size that is not a whole number of 32-bit words cannot be SPIR-V.
    if (status != 0 || bytes.size() % 4 != 0) return {};
    std::remove(TempPath(name + ".log").c_str());
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

// Holds one Vulkan device on the RADV driver; an empty error means every handle and function
// pointer below is ready, otherwise the constructor stopped at the step the error names.
struct Radv {
    VkInstance instance = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    PFN_vkGetPipelineExecutablePropertiesKHR properties = nullptr;
    PFN_vkGetPipelineExecutableStatisticsKHR statistics = nullptr;
    std::string deviceName;
    std::string error;

    // Construction is the only setup: the environment variables must be set before
    // vkCreateInstance, because the loader picks its driver file and RADV its forced family when
    // the instance and devices are made.
    Radv() {
        const char* family = std::getenv("ZELVANE_GPU_FAMILY");
        setenv("RADV_FORCE_FAMILY", family ? family : "polaris10", 1);
        setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/radeon_icd.x86_64.json", 1);
        auto app = Make<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
        app.apiVersion = VK_API_VERSION_1_3;
        auto instanceInfo = Make<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
        instanceInfo.pApplicationInfo = &app;
        if (vkCreateInstance(&instanceInfo, nullptr, &instance) != VK_SUCCESS) {
            error = "no Vulkan instance (is mesa-vulkan-drivers installed?)";
            return;
        }
        // Asks for at most one device; with only the RADV driver file loaded, that is the forced
        // family.
        uint32_t count = 1;
        VkPhysicalDevice physical = VK_NULL_HANDLE;
        vkEnumeratePhysicalDevices(instance, &count, &physical);
        if (count == 0 || physical == VK_NULL_HANDLE) {
            error = "RADV offers no device";
            return;
        }
        VkPhysicalDeviceProperties props;
        vkGetPhysicalDeviceProperties(physical, &props);
        deviceName = props.deviceName;

        // The features chain from deviceInfo through dynamicRendering to executable: dynamic
        // rendering lets the pipeline name its formats without a render pass, and pipeline
        // executable info is what the statistics flag and queries below require.
        auto executable = Make<VkPhysicalDevicePipelineExecutablePropertiesFeaturesKHR>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PIPELINE_EXECUTABLE_PROPERTIES_FEATURES_KHR);
        executable.pipelineExecutableInfo = VK_TRUE;
        auto dynamicRendering = Make<VkPhysicalDeviceDynamicRenderingFeatures>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DYNAMIC_RENDERING_FEATURES);
        dynamicRendering.dynamicRendering = VK_TRUE;
        dynamicRendering.pNext = &executable;
        const float priority = 1.0f;
        // The zeroed family index selects queue family 0; no work is ever submitted, but a device
        // needs one queue.
        auto queue = Make<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
        queue.queueCount = 1;
        queue.pQueuePriorities = &priority;
        const char* extensions[] = {VK_KHR_PIPELINE_EXECUTABLE_PROPERTIES_EXTENSION_NAME};
        auto deviceInfo = Make<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
        deviceInfo.pNext = &dynamicRendering;
        deviceInfo.queueCreateInfoCount = 1;
        deviceInfo.pQueueCreateInfos = &queue;
        deviceInfo.enabledExtensionCount = 1;
        deviceInfo.ppEnabledExtensionNames = extensions;
        if (vkCreateDevice(physical, &deviceInfo, nullptr, &device) != VK_SUCCESS) {
            error = "RADV would not make a device";
            return;
        }
        // Extension commands are not exported by the loader, so both are looked up on the device
        // after it exists.
        properties = reinterpret_cast<PFN_vkGetPipelineExecutablePropertiesKHR>(
            vkGetDeviceProcAddr(device, "vkGetPipelineExecutablePropertiesKHR"));
        statistics = reinterpret_cast<PFN_vkGetPipelineExecutableStatisticsKHR>(
            vkGetDeviceProcAddr(device, "vkGetPipelineExecutableStatisticsKHR"));
        if (!properties || !statistics) error = "RADV lacks pipeline statistics";
    }

    // codeSize is in bytes, hence four per word; on failure the handle stays VK_NULL_HANDLE.
    VkShaderModule Module(const std::vector<uint32_t>& words) const {
        auto info = Make<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
        info.codeSize = words.size() * 4;
        info.pCode = words.data();
        VkShaderModule module = VK_NULL_HANDLE;
        vkCreateShaderModule(device, &info, nullptr, &module);
        return module;
    }

    // The fragment executable's statistics, by name.
    std::vector<std::pair<std::string, double>> FragmentStatistics(const std::vector<uint32_t>& vertex,
                                                                   const std::vector<uint32_t>& fragment) const {
        // Eight sampler bindings, 0 to 7, and the uniform block at 20 give the layout room for
        // what the automatically mapped shaders declare, since a pipeline layout must cover every
        // binding a stage uses.
        std::vector<VkDescriptorSetLayoutBinding> bindings;
        for (uint32_t b = 0; b < 8; ++b)
            bindings.push_back({b, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT, nullptr});
        bindings.push_back({20, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1, VK_SHADER_STAGE_FRAGMENT_BIT, nullptr});
        auto setInfo = Make<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
        setInfo.bindingCount = uint32_t(bindings.size());
        setInfo.pBindings = bindings.data();
        VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
        vkCreateDescriptorSetLayout(device, &setInfo, nullptr, &setLayout);
        auto layoutInfo = Make<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
        layoutInfo.setLayoutCount = 1;
        layoutInfo.pSetLayouts = &setLayout;
        VkPipelineLayout layout = VK_NULL_HANDLE;
        vkCreatePipelineLayout(device, &layoutInfo, nullptr, &layout);

        // Both modules are destroyed at the end whether or not the pipeline compiled.
        VkShaderModule modules[2] = {Module(vertex), Module(fragment)};
        VkPipelineShaderStageCreateInfo stages[2]{};
        for (int i = 0; i < 2; ++i) {
            stages[i].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
            stages[i].stage = i == 0 ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
            stages[i].module = modules[i];
            stages[i].pName = "main";
        }
        auto vertexInput = Make<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
        auto assembly = Make<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
        // With three vertices a strip and a list draw the same single triangle.
        assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
        VkViewport viewport{0, 0, 1440, 1080, 0, 1};
        VkRect2D scissor{{0, 0}, {1440, 1080}};
        auto viewportState = Make<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
        viewportState.viewportCount = 1;
        viewportState.pViewports = &viewport;
        viewportState.scissorCount = 1;
        viewportState.pScissors = &scissor;
        auto raster = Make<VkPipelineRasterizationStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO);
        raster.lineWidth = 1.0f;
        auto multisample = Make<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
        multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
        auto depth = Make<VkPipelineDepthStencilStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
        // Four colour targets of 32-bit float RGBA and a depth format give each fragment output
        // location from 0 to 3 a target; 0xf enables all four channels, and the zeroed depth state
        // leaves the depth test off.
        VkPipelineColorBlendAttachmentState blend[4]{};
        for (auto& attachment : blend) attachment.colorWriteMask = 0xf;
        auto blendState = Make<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
        blendState.attachmentCount = 4;
        blendState.pAttachments = blend;
        VkFormat formats[4] = {VK_FORMAT_R32G32B32A32_SFLOAT, VK_FORMAT_R32G32B32A32_SFLOAT,
                               VK_FORMAT_R32G32B32A32_SFLOAT, VK_FORMAT_R32G32B32A32_SFLOAT};
        auto rendering = Make<VkPipelineRenderingCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO);
        rendering.colorAttachmentCount = 4;
        rendering.pColorAttachmentFormats = formats;
        rendering.depthAttachmentFormat = VK_FORMAT_D32_SFLOAT;
        auto info = Make<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO);
        info.pNext = &rendering;
        // Without this flag the driver need not keep the statistics queried below.
        info.flags = VK_PIPELINE_CREATE_CAPTURE_STATISTICS_BIT_KHR;
        info.stageCount = 2;
        info.pStages = stages;
        info.pVertexInputState = &vertexInput;
        info.pInputAssemblyState = &assembly;
        info.pViewportState = &viewportState;
        info.pRasterizationState = &raster;
        info.pMultisampleState = &multisample;
        info.pDepthStencilState = &depth;
        info.pColorBlendState = &blendState;
        info.layout = layout;
        VkPipeline pipeline = VK_NULL_HANDLE;
        std::vector<std::pair<std::string, double>> result;
        // A failed compile skips the queries and returns an empty list, which FragmentStage
        // reports as a failure.
        if (vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) == VK_SUCCESS) {
            auto pipelineInfo = Make<VkPipelineInfoKHR>(VK_STRUCTURE_TYPE_PIPELINE_INFO_KHR);
            pipelineInfo.pipeline = pipeline;
            uint32_t count = 0;
            // Each query is called twice, first for the count and then to fill; the elements must
            // already carry their sType, so the vector is filled with a made structure.
            properties(device, &pipelineInfo, &count, nullptr);
            std::vector<VkPipelineExecutablePropertiesKHR> executables(
                count, Make<VkPipelineExecutablePropertiesKHR>(VK_STRUCTURE_TYPE_PIPELINE_EXECUTABLE_PROPERTIES_KHR));
            properties(device, &pipelineInfo, &count, executables.data());
            for (uint32_t e = 0; e < count; ++e) {
                // Only the fragment stage is counted; the vertex stage is there so the pipeline is
                // complete.
                if (!(executables[e].stages & VK_SHADER_STAGE_FRAGMENT_BIT)) continue;
                auto executableInfo = Make<VkPipelineExecutableInfoKHR>(VK_STRUCTURE_TYPE_PIPELINE_EXECUTABLE_INFO_KHR);
                executableInfo.pipeline = pipeline;
                executableInfo.executableIndex = e;
                uint32_t statCount = 0;
                statistics(device, &executableInfo, &statCount, nullptr);
                std::vector<VkPipelineExecutableStatisticKHR> stats(
                    statCount, Make<VkPipelineExecutableStatisticKHR>(VK_STRUCTURE_TYPE_PIPELINE_EXECUTABLE_STATISTIC_KHR));
                statistics(device, &executableInfo, &statCount, stats.data());
                for (const auto& stat : stats) {
                    double value = 0.0;
                    // Every format becomes a double so counters can hold it; a format not listed
                    // here is recorded as 0.
                    switch (stat.format) {
                        case VK_PIPELINE_EXECUTABLE_STATISTIC_FORMAT_BOOL32_KHR: value = stat.value.b32; break;
                        case VK_PIPELINE_EXECUTABLE_STATISTIC_FORMAT_INT64_KHR: value = double(stat.value.i64); break;
                        case VK_PIPELINE_EXECUTABLE_STATISTIC_FORMAT_UINT64_KHR: value = double(stat.value.u64); break;
                        case VK_PIPELINE_EXECUTABLE_STATISTIC_FORMAT_FLOAT64_KHR: value = stat.value.f64; break;
                        default: break;
                    }
                    result.emplace_back(stat.name, value);
                }
            }
            vkDestroyPipeline(device, pipeline, nullptr);
        }
        for (VkShaderModule module : modules) vkDestroyShaderModule(device, module, nullptr);
        vkDestroyPipelineLayout(device, layout, nullptr);
        vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
        return result;
    }
};

// A function-local static, so the instance and device are made once, on first use, and shared by
// all ten benchmark runs.
const Radv& Compiler() {
    static const Radv radv;
    return radv;
}

// Counters for the statistics a cost model can use; the rest are printed.
std::string CounterName(const std::string& statistic) {
    // An empty name means the statistic gets no counter.
    if (statistic == "Instructions") return "instructions";
    if (statistic == "VGPRs") return "vgprs";
    if (statistic == "Inverse Throughput") return "cycles_per_wave";
    if (statistic == "Latency") return "latency";
    return "";
}

void FragmentStage(benchmark::State& state) {
    const Radv& radv = Compiler();
    if (!radv.error.empty()) {
        state.SkipWithError(radv.error.c_str());
        return;
    }
    const int program = int(state.range(0));
    const std::string name = "program" + std::to_string(program);
    const std::vector<uint32_t> vertex = Spirv(kVertexText, "vert", name + "v");
    // Program 1 takes entry 4 of the stage texts and each later program two entries further on, so
    // program 10 takes entry 22.
    const std::vector<uint32_t> fragment = Spirv(ShaderStageTexts[4 + 2 * (program - 1)], "frag", name);
    if (vertex.empty() || fragment.empty()) {
        state.SkipWithError("glslangValidator refused the stage (is glslang-tools installed?)");
        return;
    }
    std::vector<std::pair<std::string, double>> statistics;
    // The assignment keeps the last run's statistics for after the loop; with one iteration the
    // measured time is a single compile of the pipeline.
    for (auto _ : state) statistics = radv.FragmentStatistics(vertex, fragment);
    if (statistics.empty()) {
        state.SkipWithError("RADV did not compile the pipeline");
        return;
    }
    for (const auto& [statistic, value] : statistics) {
        const std::string counter = CounterName(statistic);
        if (!counter.empty()) state.counters[counter] = value;
    }
    state.SetLabel(std::string(kProgramNames[program]) + " on " + radv.deviceName);
}
// DenseRange runs programs 1 to 10, each compiled exactly once, its time reported in milliseconds.
BENCHMARK(FragmentStage)->ArgName("program")->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
