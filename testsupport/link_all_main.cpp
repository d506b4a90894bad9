// The program of the link test: every library of the tree is linked into it
// whole, so two definitions of one function fail its link. Running it only
// shows that it was built.
int main() {
    return 0;
}
