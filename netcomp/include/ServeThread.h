// Unit NetSock, the serving thread of one accepted client of a TNetGeneralServer.
#pragma once

#include <winsock.h>

#include "toolkit/thread.h"

class TNetGeneralServer;

class InstantiateServethread : public TThread {
public:
    // Builds the per-client instance for the accepted socket and starts the thread.
    InstantiateServethread(TNetGeneralServer* server, SOCKET accepted);
    // Removes the instance from the server's list and has the server free it.
    ~InstantiateServethread() override;

    TNetGeneralServer* Instance() const { return instance_; }

protected:
    void Execute() override;

private:
    TNetGeneralServer* server_;
    TNetGeneralServer* instance_ = nullptr;
};
