window.YTD.account.part0 = [
  {
    "account" : {
      "email" : "jo@example.org",
      "createdVia" : "web",
      "username" : "jo_ray",
      "accountId" : "1001",
      "createdAt" : "2015-04-01T10:00:00.000Z",
      "accountDisplayName" : "Jo Ray"
    }
  }
]
