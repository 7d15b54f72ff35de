/* A stand-in reader library for the loading test: every call reads the same card, and the mode
   byte of the last call is kept in byte 7 so the test sees it arrived. */
extern "C" __attribute__((visibility("default"))) int UL_Request(unsigned char mode, unsigned char* buffer)
{
    static const unsigned char card[7] = {0x04, 0xA1, 0xB2, 0xC3, 0x5D, 0x6E, 0x7F};
    for (int i = 0; i < 7; ++i)
        buffer[i] = card[i];
    buffer[7] = mode;
    return 0;
}
