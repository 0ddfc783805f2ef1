/*
 * Runs the player once, then exits with code 0 even if start-up failed.
 */
#include "app/Player.h"
#include "platform/Platform.h"

int main() {
    RunPlayer();
    platform::ExitProcess(0);
}
