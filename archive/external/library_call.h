// The calling conventions of the archive libraries loaded at run time. On
// 64-bit Windows there is one convention; 32-bit builds keep the libraries'
// own. Elsewhere the attributes mean nothing.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define LV_STDCALL __stdcall
#define LV_CDECL __cdecl
#else
#define LV_STDCALL
#define LV_CDECL
#endif
