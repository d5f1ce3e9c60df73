// quillet: the spot sender. main() picks the shell this build was configured with.
int main(int, char**) { return 0; }
