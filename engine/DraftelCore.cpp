// DraftelCore: the shared library that carries the engine. Its content comes
// from the engine's static libraries, linked whole; this file only anchors the
// target.
