#pragma once

// Compiles shader programs 0 to 10 and records their uniforms, presenting one
// step of the loading bar after each.
void PrepareShaderPrograms();

// Draws and presents the loading bar as it stands after program `i`.
void DrawProgressBar(int i);
