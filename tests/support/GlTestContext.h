#pragma once
// A hidden window with a current GL context and the entry table loaded, made
// once per test process; GL tests call RequireGlContext() first.

// True when a context is current; the test should be skipped otherwise.
bool RequireGlContext();
