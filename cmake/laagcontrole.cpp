// The layer check programs: each links one layer library whole and nothing
// above it, so that the link fails when the layer calls upwards.
int main() { return 0; }
