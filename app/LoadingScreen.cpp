#include "app/LoadingScreen.h"

#include "platform/Platform.h"
#include "render/GlEntryTable.h"
#include "render/ShaderPrograms.h"

void PrepareShaderPrograms() { CompileAllPrograms(DrawProgressBar); }

// Fixed-function drawing on the default matrices and the default white, with
// no clear: each step paints over the last. The outline spans x from -0.705
// to 0.705 and y from 0 to 0.1 of the window; the filled part is empty after
// program 0 and reaches -5 to 5 (scaled) after program 10.
void DrawProgressBar(int i) {
    glUseProgram(0);
    glPushMatrix();
    glScalef(0.12818182f, 0.1f, 1.0f);  // 1.41 / 11 across, a tenth of the height up
    glBegin(GL_LINE_LOOP);
    glVertex2f(-5.5f, 0.0f);
    glVertex2f(5.5f, 0.0f);
    glVertex2f(5.5f, 1.0f);
    glVertex2f(-5.5f, 1.0f);
    glEnd();
    glRecti(-5, 0, i - 5, 1);
    glPopMatrix();
    platform::SwapWindowBuffers();
}
