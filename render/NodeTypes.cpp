/*
 * Maps each node type number to a function that makes a zero-initialised node of the matching
 * class, and copies that table into the graph's NodeFactory.
 */
#include "render/NodeTypes.h"

#include "base/Runtime.h"
#include "graph/CurveNode.h"
#include "graph/NodeFactory.h"
#include "render/FramebufferNodes.h"
#include "render/ImageNode.h"
#include "render/MeshNode.h"
#include "render/PassNodes.h"
#include "render/ValueNodes.h"

namespace {

template <typename T>
Node* Create() {
    return CreateZeroed<T>();
}

// An entry's position is its NodeType value, so reordering entries would change which class each
// stored type number creates.
constexpr NodeCreator NodeClasses[NodeTypeCount] = {
    Create<BlurPyramidNode>,   // 0
    Create<ClearNode>,         // 1
    Create<ValueNode>,         // 2
    Create<DelayNode>,         // 3
    Create<CaptureNode>,       // 4
    Create<RenderTargetNode>,  // 5
    Create<DrawNode>,          // 6
    Create<PassNode>,          // 7
    Create<RoundNode>,         // 8
    Create<AttachmentNode>,    // 9
    Create<MeshNode>,          // 10
    Create<MeshDrawNode>,      // 11
    Create<SwitchNode>,        // 12
    Create<CameraNode>,        // 13
    Create<TimeNode>,          // 14
    Create<FeedbackPassNode>,  // 15
    Create<ImageNode>,         // 16
    Create<CurveNode>,         // 17
};

}  // namespace

void RegisterNodeTypes() {
    for (int32_t type = 0; type < NodeTypeCount; ++type) NodeFactory[type] = NodeClasses[type];
}
