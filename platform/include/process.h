// The C run-time's thread functions.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned (*start_address)(void*), void* arglist,
                         unsigned initflag, unsigned* thrdaddr);
void _endthreadex(unsigned retval);

#ifdef __cplusplus
}
#endif
