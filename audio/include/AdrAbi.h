// The audio library's binary interface, shared by the library and the program's binding.
// Every object handed out starts with a pointer to its method table; a method is called with
// the object as its first argument. Slots 0 and 1 of every table add and drop a reference.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*AdrMethod)(void);
typedef struct AdrObject {
    const AdrMethod* Methods;
} AdrObject;

// Sample formats and file formats as the entry points number them.
enum { ADR_SF_U8 = 0, ADR_SF_S16 = 1 };
enum { ADR_FF_AUTODETECT = 0, ADR_FF_WAV = 1, ADR_FF_OGG = 2, ADR_FF_FLAC = 3, ADR_FF_MP3 = 4 };

// Slots every object has.
enum { ADR_REF = 0, ADR_UNREF = 1 };
// Output stream.
enum {
    ADR_STREAM_PLAY = 2,       // void (obj)
    ADR_STREAM_STOP = 3,       // void (obj): pauses, the position stays
    ADR_STREAM_IS_PLAYING = 4, // uint8_t (obj)
    ADR_STREAM_RESET = 5,      // void (obj): back to the start
    ADR_STREAM_SET_REPEAT = 6, // void (obj, uint8_t)
    ADR_STREAM_GET_REPEAT = 7, // uint8_t (obj)
    ADR_STREAM_SET_VOLUME = 8, // void (obj, float 0..1)
    ADR_STREAM_GET_VOLUME = 9, // float (obj)
};
// Device.
enum {
    ADR_DEVICE_UPDATE = 2,   // void (obj): nothing to do, the device runs its own thread
    ADR_DEVICE_GET_NAME = 3, // const char* (obj)
};
// Sample source: frames in the source's own format.
enum {
    ADR_SOURCE_GET_FORMAT = 2, // void (obj, int32_t* channels, int32_t* rate, int32_t* format)
    ADR_SOURCE_READ = 3,       // int32_t (obj, int32_t frames, void* buffer): frames read
    ADR_SOURCE_RESET = 4,      // void (obj)
    ADR_SOURCE_GET_LENGTH = 5, // int32_t (obj): frames, 0 for an endless source
};
// File handed to AdrOpenSampleSourceFromFile.
enum {
    ADR_FILE_READ = 2, // int32_t (obj, void* buffer, int32_t size): bytes read
    ADR_FILE_SEEK = 3, // uint8_t (obj, int32_t position, int32_t whence 0 set, 1 current, 2 end)
    ADR_FILE_TELL = 4, // int32_t (obj)
};
// Sample buffer.
enum {
    ADR_BUFFER_GET_FORMAT = 2,  // as the source's
    ADR_BUFFER_GET_LENGTH = 3,  // int32_t (obj): frames
    ADR_BUFFER_GET_SAMPLES = 4, // const void* (obj)
    ADR_BUFFER_OPEN_STREAM = 5, // AdrObject* (obj): a new sample source over the samples
};
// Sound effect.
enum {
    ADR_EFFECT_PLAY = 2,       // void (obj): from the start
    ADR_EFFECT_STOP = 3,       // void (obj)
    ADR_EFFECT_SET_VOLUME = 4, // void (obj, float)
    ADR_EFFECT_GET_VOLUME = 5, // float (obj)
};

#ifdef __cplusplus
}
#endif
