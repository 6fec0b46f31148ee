// Closes PolygonPeer.h: include at the end of a test file that included it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
