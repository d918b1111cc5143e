// The framework library's anchor: keeps the library non-empty while its folders fill up.
namespace Vantro::Keldra::Common {}
