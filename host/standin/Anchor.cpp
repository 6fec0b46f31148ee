// Defines one externally visible integer, initialised to zero, and no functions.
int kestrova_standin_anchor = 0;
