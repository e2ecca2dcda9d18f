// A library of its own and a program that imports it, for the DLL check's test.
#ifdef DLL_CHECK_PROBE_MAIN
__declspec(dllimport) int DllCheckProbeValue();
int main() {
    return DllCheckProbeValue();
}
#else
__declspec(dllexport) int DllCheckProbeValue() {
    return 0;
}
#endif
