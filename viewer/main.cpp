// zelk: the cluster viewer. main() is the one place that knows which shell
// this build runs; the viewer itself arrives with its own issues.
int main(int, char**) { return 0; }
