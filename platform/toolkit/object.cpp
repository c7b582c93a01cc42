#include "toolkit/object.h"

#include "toolkit/exception.h"

void TPersistent::Assign(const TPersistent& /*source*/)
{
    throw Exception("Cannot assign");
}
