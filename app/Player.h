#pragma once

// The player's whole life: dialog, window, loading, the show, shutdown.
void RunPlayer();
