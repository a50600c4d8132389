// The project reader on any bytes: a ZIP's directory, stack.xml, the description and every
// PNG it names. A file that reads as a project is also applied to an editor's layers.
#include "project/ProjectReader.h"
#include "project/ProjectSnapshot.h"
#include "state/EditorState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProjectReadResult read = ReadProjectBytes(data, size);
    if (read.Ok() && read.OwnProject) {
        static EditorState* editor = [] {
            auto* s = new EditorState;
            s->Layers.Create(nullptr);
            return s;
        }();
        ApplyProject(*editor, read.Document);
    }
    return 0;
}
