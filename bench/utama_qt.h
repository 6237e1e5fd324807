// The benchmarks' shared main (utama_qt.cpp) calls this once the application and its theme stand: a program
// registers its run-time benchmarks here (one with only static BENCHMARK()s defines it empty).
#pragma once

void daftarkanBench();
