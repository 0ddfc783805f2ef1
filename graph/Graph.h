#pragma once

// Creates the one Graph and publishes it process-wide.
void CreateGraph();
