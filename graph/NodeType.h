#pragma once
#include <cstdint>

// The number the Project stores for each node class; it indexes the factory.
enum NodeType : int32_t {
    BlurPyramidNodeType = 0,
    ClearNodeType = 1,
    ValueNodeType = 2,
    DelayNodeType = 3,
    CaptureNodeType = 4,
    RenderTargetNodeType = 5,
    DrawNodeType = 6,
    PassNodeType = 7,
    RoundNodeType = 8,
    AttachmentNodeType = 9,
    MeshNodeType = 10,
    MeshDrawNodeType = 11,
    SwitchNodeType = 12,
    CameraNodeType = 13,
    TimeNodeType = 14,
    FeedbackPassNodeType = 15,
    ImageNodeType = 16,
    CurveNodeType = 17,
};

constexpr int32_t NodeTypeCount = 18;
