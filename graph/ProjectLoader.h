#pragma once

// Fills the Graph with the built-in Project's nodes; touches no GL and no file.
void LoadProject();
