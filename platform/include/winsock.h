// Winsock 1.1 as this platform layer provides it, over the system's BSD sockets.
//
// The C names are Winsock's; the linker names carry the prefix "plat_ws_" (asm labels), so that these
// functions never interpose the C library's own socket, connect, send ... on which other libraries of
// the process (the X client library, for one) rely.
#pragma once

#include "windows.h"

#define WINSOCK_API(name) __asm__("plat_ws_" #name)

typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef unsigned long u_long;

typedef UINT_PTR SOCKET;

#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

#define SOCK_STREAM 1
#define SOCK_DGRAM 2

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET

#define IPPROTO_IP 0
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17

#define INADDR_ANY ((ULONG)0x00000000)
#define INADDR_LOOPBACK ((ULONG)0x7f000001)
#define INADDR_NONE ((ULONG)0xffffffff)

#define SOL_SOCKET 0xffff
#define SO_DEBUG 0x0001
#define SO_ACCEPTCONN 0x0002
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_DONTROUTE 0x0010
#define SO_BROADCAST 0x0020
#define SO_LINGER 0x0080
#define SO_OOBINLINE 0x0100
#define SO_DONTLINGER ((u_int)(~SO_LINGER))
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_ERROR 0x1007
#define SO_TYPE 0x1008
#define TCP_NODELAY 0x0001

#define MSG_OOB 0x1
#define MSG_PEEK 0x2

#define SOMAXCONN 5

#define FIONBIO 0x8004667e
#define FIONREAD 0x4004667f

// Notification events of WSAAsyncSelect.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define MAXGETHOSTSTRUCT 1024

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// Error numbers.
#define WSABASEERR 10000
#define WSAEINTR (WSABASEERR + 4)
#define WSAEBADF (WSABASEERR + 9)
#define WSAEACCES (WSABASEERR + 13)
#define WSAEFAULT (WSABASEERR + 14)
#define WSAEINVAL (WSABASEERR + 22)
#define WSAEMFILE (WSABASEERR + 24)
#define WSAEWOULDBLOCK (WSABASEERR + 35)
#define WSAEINPROGRESS (WSABASEERR + 36)
#define WSAEALREADY (WSABASEERR + 37)
#define WSAENOTSOCK (WSABASEERR + 38)
#define WSAEDESTADDRREQ (WSABASEERR + 39)
#define WSAEMSGSIZE (WSABASEERR + 40)
#define WSAEPROTOTYPE (WSABASEERR + 41)
#define WSAENOPROTOOPT (WSABASEERR + 42)
#define WSAEPROTONOSUPPORT (WSABASEERR + 43)
#define WSAESOCKTNOSUPPORT (WSABASEERR + 44)
#define WSAEOPNOTSUPP (WSABASEERR + 45)
#define WSAEPFNOSUPPORT (WSABASEERR + 46)
#define WSAEAFNOSUPPORT (WSABASEERR + 47)
#define WSAEADDRINUSE (WSABASEERR + 48)
#define WSAEADDRNOTAVAIL (WSABASEERR + 49)
#define WSAENETDOWN (WSABASEERR + 50)
#define WSAENETUNREACH (WSABASEERR + 51)
#define WSAENETRESET (WSABASEERR + 52)
#define WSAECONNABORTED (WSABASEERR + 53)
#define WSAECONNRESET (WSABASEERR + 54)
#define WSAENOBUFS (WSABASEERR + 55)
#define WSAEISCONN (WSABASEERR + 56)
#define WSAENOTCONN (WSABASEERR + 57)
#define WSAESHUTDOWN (WSABASEERR + 58)
#define WSAETOOMANYREFS (WSABASEERR + 59)
#define WSAETIMEDOUT (WSABASEERR + 60)
#define WSAECONNREFUSED (WSABASEERR + 61)
#define WSAELOOP (WSABASEERR + 62)
#define WSAENAMETOOLONG (WSABASEERR + 63)
#define WSAEHOSTDOWN (WSABASEERR + 64)
#define WSAEHOSTUNREACH (WSABASEERR + 65)
#define WSAENOTEMPTY (WSABASEERR + 66)
#define WSAEPROCLIM (WSABASEERR + 67)
#define WSAEUSERS (WSABASEERR + 68)
#define WSAEDQUOT (WSABASEERR + 69)
#define WSAESTALE (WSABASEERR + 70)
#define WSAEREMOTE (WSABASEERR + 71)
#define WSASYSNOTREADY (WSABASEERR + 91)
#define WSAVERNOTSUPPORTED (WSABASEERR + 92)
#define WSANOTINITIALISED (WSABASEERR + 93)
#define WSAHOST_NOT_FOUND (WSABASEERR + 1001)
#define WSATRY_AGAIN (WSABASEERR + 1002)
#define WSANO_RECOVERY (WSABASEERR + 1003)
#define WSANO_DATA (WSABASEERR + 1004)
#define WSANO_ADDRESS WSANO_DATA

struct in_addr {
    union {
        struct {
            u_char s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            u_short s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
};
#define s_addr S_un.S_addr
#define s_net S_un.S_un_b.s_b1
#define s_host S_un.S_un_b.s_b2
#define s_lh S_un.S_un_b.s_b3
#define s_impno S_un.S_un_b.s_b4
typedef struct in_addr IN_ADDR;

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};
typedef struct sockaddr SOCKADDR;
typedef struct sockaddr* PSOCKADDR;
typedef struct sockaddr* LPSOCKADDR;

struct sockaddr_in {
    short sin_family;
    u_short sin_port;
    struct in_addr sin_addr;
    char sin_zero[8];
};
typedef struct sockaddr_in SOCKADDR_IN;
typedef struct sockaddr_in* PSOCKADDR_IN;
typedef struct sockaddr_in* LPSOCKADDR_IN;

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]
typedef struct hostent HOSTENT;
typedef struct hostent* PHOSTENT;
typedef struct hostent* LPHOSTENT;

struct linger {
    u_short l_onoff;
    u_short l_linger;
};
typedef struct linger LINGER;

// The start-up record; 64-bit builds put the two limits and the vendor pointer first.
typedef struct WSAData {
    WORD wVersion;
    WORD wHighVersion;
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
} WSADATA, *LPWSADATA;

#define WSAMAKEASYNCREPLY(buflen, error) MAKELONG(buflen, error)
#define WSAMAKESELECTREPLY(event, error) MAKELONG(event, error)
#define WSAGETASYNCBUFLEN(lParam) LOWORD(lParam)
#define WSAGETASYNCERROR(lParam) HIWORD(lParam)
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

#ifdef __cplusplus
static_assert(sizeof(struct sockaddr_in) == 16, "sockaddr_in is 16 bytes");
static_assert(sizeof(struct in_addr) == 4, "in_addr is 4 bytes");
#endif

WIN_BEGIN_DECLS

int WINAPI WSAStartup(WORD wVersionRequired, LPWSADATA lpWSAData) WINSOCK_API(WSAStartup);
int WINAPI WSACleanup(void) WINSOCK_API(WSACleanup);
int WINAPI WSAGetLastError(void) WINSOCK_API(WSAGetLastError);
void WINAPI WSASetLastError(int iError) WINSOCK_API(WSASetLastError);

SOCKET WINAPI socket(int af, int type, int protocol) WINSOCK_API(socket);
int WINAPI closesocket(SOCKET s) WINSOCK_API(closesocket);
int WINAPI setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) WINSOCK_API(setsockopt);
int WINAPI getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) WINSOCK_API(getsockopt);
int WINAPI ioctlsocket(SOCKET s, long cmd, u_long* argp) WINSOCK_API(ioctlsocket);
int WINAPI connect(SOCKET s, const struct sockaddr* name, int namelen) WINSOCK_API(connect);
int WINAPI bind(SOCKET s, const struct sockaddr* addr, int namelen) WINSOCK_API(bind);
int WINAPI listen(SOCKET s, int backlog) WINSOCK_API(listen);
SOCKET WINAPI accept(SOCKET s, struct sockaddr* addr, int* addrlen) WINSOCK_API(accept);
int WINAPI send(SOCKET s, const char* buf, int len, int flags) WINSOCK_API(send);
int WINAPI recv(SOCKET s, char* buf, int len, int flags) WINSOCK_API(recv);
int WINAPI shutdown(SOCKET s, int how) WINSOCK_API(shutdown);
int WINAPI getsockname(SOCKET s, struct sockaddr* name, int* namelen) WINSOCK_API(getsockname);
int WINAPI getpeername(SOCKET s, struct sockaddr* name, int* namelen) WINSOCK_API(getpeername);

u_short WINAPI htons(u_short hostshort) WINSOCK_API(htons);
u_short WINAPI ntohs(u_short netshort) WINSOCK_API(ntohs);
u_long WINAPI htonl(u_long hostlong) WINSOCK_API(htonl);
u_long WINAPI ntohl(u_long netlong) WINSOCK_API(ntohl);
unsigned long WINAPI inet_addr(const char* cp) WINSOCK_API(inet_addr);
char* WINAPI inet_ntoa(struct in_addr in) WINSOCK_API(inet_ntoa);

struct hostent* WINAPI gethostbyname(const char* name) WINSOCK_API(gethostbyname);

int WINAPI WSAAsyncSelect(SOCKET s, HWND hWnd, u_int wMsg, long lEvent) WINSOCK_API(WSAAsyncSelect);
HANDLE WINAPI WSAAsyncGetHostByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen)
    WINSOCK_API(WSAAsyncGetHostByName);
int WINAPI WSACancelAsyncRequest(HANDLE hAsyncTaskHandle) WINSOCK_API(WSACancelAsyncRequest);

WIN_END_DECLS

// The C library's unistd.h (which the C++ library includes) declares gethostname with a size_t length;
// in C++ this one is an overload beside it.
#ifdef __cplusplus
extern "C" int WINAPI plat_ws_gethostname(char* name, int namelen);
inline int gethostname(char* name, int namelen)
{
    return plat_ws_gethostname(name, namelen);
}
#else
int WINAPI gethostname(char* name, int namelen) WINSOCK_API(gethostname);
#endif
