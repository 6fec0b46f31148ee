/* A shared library without the two entry exports. */
int kestrovaNotAnAddon(void) { return 1; }
