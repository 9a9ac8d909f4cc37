#include "services/mmo/auth/auth_rest_client.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::MMO::AuthRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::TokensDto, FIELDS(userId, accessToken, refreshToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::AccessTokenDto, FIELDS(accessToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::RefreshTokenDto, FIELDS(refreshToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LoginDto, FIELDS(usernameOrEmail, password));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::RegisterDto, FIELDS(username, email, password, ageFrom, ageTo, genderId));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LoginAppleDto, FIELDS(idToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LoginFacebookDto, FIELDS(id, accessToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LoginGoogleDto, FIELDS(idToken));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LoginGuestDto, FIELDS(udid));
DESCRIBE_RECORD(Korvane::MMO::AuthRestClient::LinkedAccountsDto,
                FIELDS(username, guestUdid, facebookId, googleId, appleId, steamId, customId));

namespace Korvane::MMO {

using Tokens = AuthRestClient::Result<AuthRestClient::TokensDto>;
using Linked = AuthRestClient::Result<AuthRestClient::LinkedAccountsDto>;

Engine::Task<Tokens> AuthRestClient::ValidateAccessToken(AccessTokenDto data)
{
    return Post<TokensDto>(Url("/auth/validate-access-token"), data);
}

Engine::Task<Tokens> AuthRestClient::RefreshTokens(RefreshTokenDto data)
{
    return Post<TokensDto>(Url("/auth/refresh-tokens"), data);
}

Engine::Task<AuthRestClient::Result<>> AuthRestClient::Logout(TokensDto data)
{
    return Post(Url("/auth/logout"), data);
}

Engine::Task<AuthRestClient::Result<>> AuthRestClient::Register(RegisterDto data)
{
    return Post(Url("/auth/register"), data);
}

Engine::Task<Tokens> AuthRestClient::Login(LoginDto data)
{
    return Post<TokensDto>(Url("/auth/login"), data);
}

Engine::Task<Tokens> AuthRestClient::Login(LoginAppleDto data)
{
    return Post<TokensDto>(Url("/auth/login-apple"), data);
}

Engine::Task<Tokens> AuthRestClient::Login(LoginFacebookDto data)
{
    return Post<TokensDto>(Url("/auth/login-facebook"), data);
}

Engine::Task<Tokens> AuthRestClient::Login(LoginGoogleDto data)
{
    return Post<TokensDto>(Url("/auth/login-google"), data);
}

Engine::Task<Tokens> AuthRestClient::Login(LoginGuestDto data)
{
    return Post<TokensDto>(Url("/auth/login-guest"), data);
}

Engine::Task<AuthRestClient::Result<>> AuthRestClient::Logout()
{
    return Post(Url("/auth/logout"), UserToken());
}

Engine::Task<AuthRestClient::Result<>> AuthRestClient::DisableAccount()
{
    return Post(Url("/auth/disable-account"), UserToken());
}

Engine::Task<Linked> AuthRestClient::LinkApple(LoginAppleDto data)
{
    return Post<LinkedAccountsDto>(Url("/auth/link-apple"), data, UserToken());
}

Engine::Task<Linked> AuthRestClient::LinkFacebook(LoginFacebookDto data)
{
    return Post<LinkedAccountsDto>(Url("/auth/link-facebook"), data, UserToken());
}

Engine::Task<Linked> AuthRestClient::LinkGoogle(LoginGoogleDto data)
{
    return Post<LinkedAccountsDto>(Url("/auth/link-google"), data, UserToken());
}

Engine::Task<Linked> AuthRestClient::UnlinkApple()
{
    return Post<LinkedAccountsDto>(Url("/auth/unlink-apple"), UserToken());
}

Engine::Task<Linked> AuthRestClient::UnlinkFacebook()
{
    return Post<LinkedAccountsDto>(Url("/auth/unlink-facebook"), UserToken());
}

Engine::Task<Linked> AuthRestClient::UnlinkGoogle()
{
    return Post<LinkedAccountsDto>(Url("/auth/unlink-google"), UserToken());
}

Engine::Task<Linked> AuthRestClient::GetLinkedAccounts()
{
    return Get<LinkedAccountsDto>(Url("/auth/linked-accounts"), UserToken());
}

}  // namespace Korvane::MMO
