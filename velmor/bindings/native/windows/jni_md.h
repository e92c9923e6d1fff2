/* The machine part of the JNI header for 64-bit Windows, written for the
   compile check of the Java exports (the JDK here ships only Linux's). It
   gives what jni.h expects: export and call conventions and the integer
   types of the Windows ABI. */
#ifndef VELMOR_JNI_MD_H
#define VELMOR_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef __int64 jlong;
typedef signed char jbyte;

#endif
