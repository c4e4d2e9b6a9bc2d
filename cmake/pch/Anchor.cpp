// The precompiled header anchor: a library needs one source.
int TarnPrecompiledHeaders = 0;
